#pragma once
// The data-kind dialog, where every conversion starts, belongs to the application, which stands above the
// viewer: the main window's conversion commands open it through this service, which the application
// installs at start. Until one is installed the commands do nothing.
class QWidget;

namespace velmora::viewer {

class DataSelectOpening {
public:
    virtual ~DataSelectOpening() = default;
    // Shows the dialog modally over `owner` on tab 0-4 (point, line, area, mesh, attribute table).
    virtual void showDataSelect(QWidget* owner, int tab) = 0;
};

// The installed service, or nullptr.
DataSelectOpening* dataSelectOpening();
// Installs `opening` (nullptr: none); the caller keeps it alive while it is installed.
void setDataSelectOpening(DataSelectOpening* opening);

}  // namespace velmora::viewer
