#pragma once
// Each test file registers its test classes; one main per area runs them all.
#include <QObject>
#include <functional>

namespace orbelatest {
int registerTest(const char *name, std::function<QObject *()> make);
}

#define ORBELA_TEST(Class) \
    static const int orbelaTestRegistered_##Class = ::orbelatest::registerTest(#Class, [] { return static_cast<QObject *>(new Class); });
