#include "testmain.h"

#include "platform/programfont.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

namespace orbelatest {
namespace {
struct Entry {
    const char *name;
    std::function<QObject *()> make;
};
std::vector<Entry> &registry()
{
    static std::vector<Entry> r;
    return r;
}
} // namespace

int registerTest(const char *name, std::function<QObject *()> make)
{
    registry().push_back({name, std::move(make)});
    return int(registry().size());
}
} // namespace orbelatest

// Usage: orbela-test-<area> [TestClass] [QtTest options...]
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    useProgramFonts(); // as the program: captions are measured and pictured at its font
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && !args[1].startsWith(QLatin1Char('-'))) {
        only = args[1];
        args.removeAt(1);
    }
    int failed = 0;
    for (const auto &e : orbelatest::registry()) {
        if (!only.isEmpty() && only != QLatin1String(e.name))
            continue;
        std::unique_ptr<QObject> test(e.make());
        failed += QTest::qExec(test.get(), args);
    }
    return failed == 0 ? 0 : 1;
}
