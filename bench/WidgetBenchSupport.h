#pragma once

// What the benchmarks of widgets over a book share: the book helpers and a
// run in a widget application with a home of its own.

#include "PageBenchSupport.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace benchsupport {

// Runs the benchmarks in an application with a home of its own, so that the
// run neither reads nor changes the user's settings.
inline int runWithOwnHome(int argc, char** argv)
{
    QTemporaryDir home;
    useHome(home.path());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
