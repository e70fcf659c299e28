// The PDF writer's own thread meeting a failed write, made with a limit on
// a file's size (setrlimit and SIGXFSZ), which only POSIX systems have; the
// build leaves this file out on Windows.
#include "platform/os/output_file.h"
#include "platform/report/pdf_sink.h"
#include "platform/report/pdf_writer.h"
#include "report_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <stdexcept>

#include <sys/resource.h>

using namespace orven::report;
using namespace orven::report::testing;

namespace {

// Pages are written on a thread of their own: a write that fails there
// (here the process's limit on a file's size) stops the run with its
// error, on the run's thread.
TEST(StreamedPdf, AWriteThatFailsOnTheWritingThreadStopsTheRunWithItsError)
{
    QTemporaryDir dir;
    PageResources resources;
    PageStyle frame;
    frame.penWidth = 0.2;
    const quint32 style = resources.addStyle("frame", frame);

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{64 * 1024, limit.rlim_max};
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    struct Restore {
        rlimit limit;
        decltype(oldSignal) signal;
        ~Restore()
        {
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, signal);
        }
    } restore{limit, oldSignal};

    int handed = 0;
    try {
        // As the report's PDF device writes: beside the file, through the
        // safe writer, which removes what a failed run left.
        orven::os::OutputFile output(QFile::encodeName(dir.filePath("big.pdf")).toStdString());
        PdfWriter writer(QFile::decodeName(output.writePath().c_str()), {210, 297}, "big");
        PdfSink sink(writer, resources, "Page %1 of %2", 1, 0);
        for (; handed < 20000; ++handed) {
            CompactPage page;
            PageItem box;
            box.kind = quint8(Primitive::Kind::Rect);
            box.x = 10 + handed % 100;
            box.y = 10;
            box.w = box.h = 20;
            box.style = style;
            page.items.push_back(box);
            sink.addPage(std::move(page));
        }
        sink.finish();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("could not be written")) << e.what();
    }
    EXPECT_LT(handed, 20000) << "the run went on after the write failed";
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
