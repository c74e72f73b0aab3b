#include <QApplication>
#include <exception>
#include <optional>

#include "app/Main.h"
#include "platform/errors/StartUpFailure.h"
#include "platform/memory/LargePageHeap.h"

int main(int argc, char** argv) {
    velmora::memory::reserveLargePageHeap();
    std::optional<QApplication> app;
    {
        // Before the main window a failure has no box to be told in (modCommon::Main shows its own).
        const velmora::errors::StartUpMemoryGuard startUp("Velmora");
        try {
            app.emplace(argc, argv);
            if (!velmora::modCommon::Main()) return 1;
        } catch (const std::exception& e) {
            return velmora::errors::tellStartUpFailure("Velmora", e);
        }
    }
    return app->exec();
}
