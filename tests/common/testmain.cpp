#include "testmain.h"

#include "platform/programfont.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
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
    const auto &tests = orbelatest::registry();
    if (!only.isEmpty() && std::none_of(tests.begin(), tests.end(), [&](const auto &e) { return only == QLatin1String(e.name); })) {
        // A name that runs nothing must not pass as a run that passed.
        std::fprintf(stderr, "%s holds no test class %s; it holds:\n", qPrintable(QFileInfo(args[0]).fileName()),
                     qPrintable(only));
        for (const auto &e : tests)
            std::fprintf(stderr, "  %s\n", e.name);
        return 2;
    }
    int failed = 0;
    for (const auto &e : tests) {
        if (!only.isEmpty() && only != QLatin1String(e.name))
            continue;
        std::unique_ptr<QObject> test(e.make());
        failed += QTest::qExec(test.get(), args);
    }
    return failed == 0 ? 0 : 1;
}
