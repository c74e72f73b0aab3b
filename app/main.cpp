#include <QApplication>

#include "app/Main.h"
#include "platform/memory/LargePageHeap.h"

int main(int argc, char** argv) {
    velmora::memory::reserveLargePageHeap();
    QApplication app(argc, argv);
    if (!velmora::modCommon::Main()) return 1;
    return app.exec();
}
