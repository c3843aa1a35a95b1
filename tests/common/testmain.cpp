#include "testmain.h"

#include "platform/programfont.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaMethod>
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

namespace {
// The functions QtTest runs of a test object, by its own rule: private slots without
// parameters or result, but the fixtures and the data functions.
void listFunctions(const char *name, const QObject &test)
{
    const QMetaObject *meta = test.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        const QByteArray f = m.name();
        if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Private || m.parameterCount() != 0
            || m.returnMetaType() != QMetaType::fromType<void>() || f.endsWith("_data") || f == "initTestCase"
            || f == "cleanupTestCase" || f == "init" || f == "cleanup")
            continue;
        std::printf("%s::%s()\n", name, f.constData());
    }
}
} // namespace

// Usage: orbela-test-<area> [TestClass] [QtTest options...]
// An area alone with -functions lists every class's test functions, "Class::function()" a line
// (QtTest itself would list the first class's alone, without its name).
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
    if (only.isEmpty() && args.contains(QLatin1String("-functions"))) {
        for (const auto &e : tests) {
            std::unique_ptr<QObject> test(e.make());
            listFunctions(e.name, *test);
        }
        return 0;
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
