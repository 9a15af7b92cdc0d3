#pragma once

#include <QString>
#include <exception>

namespace korvex::store {

// Every failure of the store is a DbError with an engine code and a message.
// The codes are listed here and nowhere else.
namespace ErrorCode {
inline constexpr int TableNotFound = 11010;     // "Table '%s' does not exist"
inline constexpr int TableExists = 11011;       // "Table '%s' already exists"
inline constexpr int TableInUse = 11013;        // open refused by a sharing lock of another handle
inline constexpr int TableLocked = 10258;       // write lock refused (after the retries)
inline constexpr int NotATable = 12036;         // file is not a Korvex table (text, empty, foreign)
inline constexpr int Damaged = 8965;            // table file is corrupt or truncated
inline constexpr int NotCorrectVersion = 12035; // "The table '%s' is not the correct version"
inline constexpr int NewerVersion = 12037;      // written by a newer Korvex
inline constexpr int ReadOnlyFile = 11014;      // file or folder cannot be written
inline constexpr int FileGone = 11015;          // the open table's file was deleted or moved
inline constexpr int DiskFull = 10030;          // no room left on the disk
inline constexpr int IoError = 10031;           // any other file system failure
inline constexpr int FieldNotFound = 10259;     // "Field '%s' not found"
inline constexpr int IndexNotFound = 10260;     // "Index '%s' not found"
inline constexpr int InvalidValue = 10261;      // text that is not a number or a date, too long
inline constexpr int NotOpen = 10262;           // operation needs an open table
inline constexpr int NotEditing = 10263;        // post or cancel without edit or insert
inline constexpr int ReadOnlyTable = 10264;     // write through a read-only handle
inline constexpr int BadDefinition = 10265;     // field or index definitions that cannot be created
inline constexpr int DuplicateKey = 10266;      // a post would repeat the key of a unique index
inline constexpr int RecordNotFound = 10267;    // a bookmark or row number that is not in the table
inline constexpr int RowDeleted = 8708;         // the row to post or delete is gone: another user
                                                // deleted it
inline constexpr int Engine = 10000;            // any other SQLite failure, with its text
} // namespace ErrorCode

class DbError : public std::exception {
public:
    DbError(int code, QString message);
    int code() const noexcept { return m_code; }
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    int m_code;
    QString m_message;
    QByteArray m_utf8;
};

} // namespace korvex::store
