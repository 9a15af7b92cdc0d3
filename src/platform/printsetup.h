#pragma once

class QPrinter;
class QWidget;

namespace korvex::platform {

// Qt's printer dialog, opened to choose the settings of the prints that follow: printer or
// "Print to File (PDF)", copies, collation, orientation, paper, duplex, colour, and a page range
// from 1 to lastPage when lastPage is above 0. Its button reads "OK", not "Print", as pressing it
// prints nothing. True on OK, and the choices are then the printer's; on Cancel the printer is
// left as it was.
bool execPrintSetup(QPrinter& printer, int lastPage, QWidget* parent);

} // namespace korvex::platform
