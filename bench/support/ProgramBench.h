#pragma once

#include "OffscreenBrowser.h"

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace BenchSupport {

// What a benchmark of the running program sets up first, in this order: the offscreen browser
// engine, one private folder for the configuration and the temporary files, the application object
// and the benchmark library (which takes its own arguments out of argv).
class ProgramBench {
public:
    ProgramBench(int& argc, char** argv) {
        useOffscreenBrowser();
        qputenv("TMPDIR", m_folder.path().toLocal8Bit());
        qputenv("TAMSEL_CONFIG_DIR", m_folder.path().toLocal8Bit());
        m_application = std::make_unique<QApplication>(argc, argv);
        benchmark::Initialize(&argc, argv);
    }

    // The private folder, removed at the end of the run.
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QApplication> m_application;
};

} // namespace BenchSupport
