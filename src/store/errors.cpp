/*
 * Keeps the UTF-8 text beside the message, so the pointer from what() lives as long as the error;
 * m_utf8 is built from m_message and must stay declared after it.
 */
#include "store/errors.h"

namespace korvex::store {

DbError::DbError(int code, QString message)
    : m_code(code), m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}

} // namespace korvex::store
