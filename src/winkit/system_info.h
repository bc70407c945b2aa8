// The system information the screen-metric routines read: the primary screen's work area and the
// width of a vertical scroll bar, in twips. One service for the program; the About window shows it
// as its system-information control (sys1), and reading a measurement creates no window.
#pragma once

namespace kv {

class SysInfo {
  public:
    float WorkAreaWidth() const;
    float WorkAreaHeight() const;
    float ScrollBarSize() const;
};

// The program's one system-information service.
SysInfo& systemInformation();

} // namespace kv
