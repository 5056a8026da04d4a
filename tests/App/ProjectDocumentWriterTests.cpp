#include "Modules/App/Model/Project/ProjectDocumentWriter.h"

#include "Modules/App/Model/Project/ProjectEnvelope.h"

#include "App/ProjectTestSupport.h"
#include "App/XmlTestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <limits>

namespace tsr::app {
namespace {

using namespace projecttest;

QString const kVersion = QStringLiteral("4.1.0042");
QString const kFormat = QStringLiteral("4.0");

// A device that accepts a number of bytes and then refuses every write, as a full disk does.
class FailingDevice : public QIODevice {
public:
    explicit FailingDevice(qint64 capacity)
        : m_capacity(capacity)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(char const*, qint64 length) override
    {
        if (m_written + length > m_capacity)
            return -1;
        m_written += length;
        return length;
    }

private:
    qint64 m_capacity;
    qint64 m_written = 0;
};

// Limits the size of files this process writes, so that a save runs out of space after a few
// hundred bytes; the signal that would end the process is ignored while it lasts.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool Active() const { return m_active; }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

class ProjectDocumentWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString Path(char const* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    // Only the file itself: no half-written or temporary files beside it.
    QStringList Files() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_folder;
};

TEST_F(ProjectDocumentWriterTest, DocumentLayout)
{
    QString const path = Path("a.tsr4");
    std::shared_ptr<Project> const project = DefaultProject();
    project->SetCurrentThumbnailFolder(QStringLiteral("thumbs"));
    ASSERT_EQ(project->SaveToXml(path, kVersion, kFormat), TSSuccess);
    QByteArray const bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><project>"
                                 "<applicationVersion><![CDATA[4.1.0042]]></applicationVersion>"
                                 "<fileFormat><![CDATA[4.0]]></fileFormat>"
                                 "<currentThumbnailFolder><![CDATA[thumbs]]></currentThumbnailFolder>"
                                 "<currentToolset>0</currentToolset><currentLayerType>1</currentLayerType>"
                                 "<toolsetPosition>1</toolsetPosition><toolsetState>0</toolsetState><canvas>"))
        << bytes.left(400).toStdString();
    EXPECT_TRUE(bytes.endsWith("</foregroundImageLayerList></project>\n"));
    EXPECT_EQ(bytes.count('\n'), 1);
    int const exportAt = bytes.indexOf("<exportSettings>");
    int const idAt = bytes.indexOf("<currentForegroundId>");
    int const layersAt = bytes.indexOf("<layerList ");
    int const foregroundsAt = bytes.indexOf("<foregroundImageLayerList ");
    EXPECT_LT(bytes.indexOf("</canvas>"), exportAt);
    EXPECT_LT(exportAt, idAt);
    EXPECT_LT(idAt, layersAt);
    EXPECT_LT(layersAt, foregroundsAt);
    EXPECT_EQ(Files(), QStringList{QStringLiteral("a.tsr4")});
}

TEST_F(ProjectDocumentWriterTest, SavingAndLoadingRoundTripsEveryPart)
{
    xmltest::GermanLocale const german;
    std::shared_ptr<Project> const original = DefaultProject();
    Enrich(*original);
    ASSERT_FALSE(HasFailure());
    QString const first = Path("first.tsr4");
    ASSERT_EQ(original->SaveToXml(first, kVersion, kFormat), TSSuccess);

    TSerr status = TSContentError;
    Project const loaded(first, status);
    ASSERT_EQ(status, TSSuccess);
    EXPECT_EQ(loaded.CurrentThumbnailFolder(), original->CurrentThumbnailFolder());
    EXPECT_EQ(loaded.CurrentToolset(), FiltersToolset);
    EXPECT_EQ(loaded.CurrentLayerType(), LayerTypeImage);
    EXPECT_EQ(loaded.ToolsetPosition(), ToolsetLeft);
    EXPECT_EQ(loaded.ToolsetState(), ToolsetMinimised);
    EXPECT_EQ(loaded.FileFormat(), 4);

    Canvas const& canvas = *loaded.GetCanvas();
    EXPECT_EQ(canvas.DimensionType(), CanvasDimensionCustom);
    EXPECT_EQ(canvas.PrinterPageSize(), 2);
    EXPECT_EQ(canvas.Width(), 641u);
    EXPECT_EQ(canvas.Height(), 479u);
    EXPECT_EQ(canvas.ActualWidth(), 640u);
    EXPECT_EQ(canvas.ActualHeight(), 480u);
    EXPECT_EQ(canvas.PositionX(), 5);
    EXPECT_EQ(canvas.PositionY(), -7);
    EXPECT_EQ(canvas.Scale(), 0.37f);
    EXPECT_EQ(canvas.Orientation(), CanvasLandscape);
    EXPECT_EQ(canvas.DPI(), 150);
    EXPECT_TRUE(canvas.PrintAsCard());
    EXPECT_TRUE(canvas.UseCanvasColor());
    EXPECT_EQ(canvas.CanvasColor(), QColor(10, 20, 30));

    ExportSettings const& exportSettings = *loaded.GetExportSettings();
    EXPECT_EQ(exportSettings.Format(), ExportJPEG);
    EXPECT_EQ(exportSettings.Quality(), 85);
    EXPECT_EQ(exportSettings.Path(), L"/out/\u00fcber");
    EXPECT_EQ(exportSettings.Prefix(), L"pre_");
    EXPECT_EQ(exportSettings.Suffix(), L"_suf]]>");
    EXPECT_FALSE(exportSettings.IsCodecCollapsed());
    EXPECT_FALSE(exportSettings.IsSelectionCollapsed());

    std::shared_ptr<LayerManager> const before = original->GetLayerManager();
    std::shared_ptr<LayerManager> const after = loaded.GetLayerManager();
    EXPECT_EQ(after->CurrentForegroundId(), before->CurrentForegroundId());
    EXPECT_EQ(after->Count(LayerTypeForeground), 2u);
    EXPECT_EQ(after->Count(LayerTypeImage), 1u);
    EXPECT_EQ(after->LayerList()->CompositeOrder(), before->LayerList()->CompositeOrder());
    EXPECT_EQ(after->GetBackground()->Path(), QStringLiteral("/pics/sky.jpg"));
    EXPECT_TRUE(after->IsCurrentForegroundUnique());
    std::shared_ptr<ForegroundImageLayerSettings> const own = after->GetForegroundSettings();
    EXPECT_EQ(BlurItem(own->Filters())->Radius(), 7.0);
    EXPECT_EQ(own->Masks().Size(), 1u);
    EXPECT_EQ(own->TextItems().Size(), 1u);
    EXPECT_EQ(LightSpillItem(after->GetForegroundSettings(QUuid())->Keys())->Blur(), 12.5);
    EXPECT_EQ(BlurItem(after->GetLayerSettings(after->GetBackground()->Id())->Filters())->Radius(), 3.0);

    // Whatever else the parts hold comes back too: the loaded project writes the same file.
    QString const second = Path("second.tsr4");
    ASSERT_EQ(loaded.SaveToXml(second, kVersion, kFormat), TSSuccess);
    EXPECT_EQ(ReadAll(second), ReadAll(first));
}

TEST_F(ProjectDocumentWriterTest, SavingIntoAMissingFolderFails)
{
    QString const path = m_folder.filePath(QStringLiteral("absent/p.tsr4"));
    EXPECT_EQ(DefaultProject()->SaveToXml(path, kVersion, kFormat), TSWriteError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(DefaultProject()->SaveToXml(m_folder.path(), kVersion, kFormat), TSWriteError);
}

TEST_F(ProjectDocumentWriterTest, FailedSaveKeepsThePreviousFile)
{
    QString const path = Path("p.tsr4");
    ASSERT_TRUE(WriteAll(path, "previous"));
    struct Case {
        char const* what;
        void (*change)(Project&);
        TSerr status;
    };
    Case const cases[] = {
        {"folder text XML cannot carry",
         [](Project& p) { p.SetCurrentThumbnailFolder(QStringLiteral("a\u0001b")); }, TSWriteError},
        {"canvas scale without text form",
         [](Project& p) { p.GetCanvas()->SetScale(std::numeric_limits<float>::quiet_NaN()); }, TSWriteError},
        {"export prefix XML cannot carry", [](Project& p) { p.GetExportSettings()->SetPrefix(L"x\u0002"); },
         TSWriteError},
        {"layer name XML cannot carry",
         [](Project& p) { p.GetLayerManager()->GetOverlay()->SetName(QStringLiteral("o\u0003")); }, TSWriteError},
        {"item value without text form",
         [](Project& p) {
             BlurItem(p.GetLayerManager()->GetForegroundSettings()->Filters())->SetRadius(std::nan(""));
         },
         TSWriteError},
    };
    for (Case const& c : cases) {
        std::shared_ptr<Project> const project = DefaultProject();
        c.change(*project);
        EXPECT_EQ(project->SaveToXml(path, kVersion, kFormat), c.status) << c.what;
        EXPECT_EQ(ReadAll(path), QByteArray("previous")) << c.what;
        EXPECT_EQ(Files(), QStringList{QStringLiteral("p.tsr4")}) << c.what;
    }
    EXPECT_EQ(DefaultProject()->SaveToXml(path, QStringLiteral("v\u0004"), kFormat), TSWriteError);
    EXPECT_EQ(ReadAll(path), QByteArray("previous"));
}

TEST_F(ProjectDocumentWriterTest, FullDiskKeepsThePreviousFile)
{
    QString const path = Path("p.tsr4");
    ASSERT_TRUE(WriteAll(path, "previous"));
    std::shared_ptr<Project> const project = DefaultProject();
    TSerr status = TSSuccess;
    {
        FileSizeLimit const limit(512);
        ASSERT_TRUE(limit.Active());
        status = project->SaveToXml(path, kVersion, kFormat);
    }
    EXPECT_EQ(status, TSWriteError);
    EXPECT_EQ(ReadAll(path), QByteArray("previous"));
    EXPECT_EQ(Files(), QStringList{QStringLiteral("p.tsr4")});
}

TEST_F(ProjectDocumentWriterTest, UnwritableFileOrFolderKeepsThePreviousFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    QString const path = Path("p.tsr4");
    ASSERT_TRUE(WriteAll(path, "previous"));
    QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(DefaultProject()->SaveToXml(path, kVersion, kFormat), TSWriteError);
    QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ReadAll(path), QByteArray("previous"));
}

TEST_F(ProjectDocumentWriterTest, DeviceErrorIsAWriteError)
{
    std::shared_ptr<Project> const project = DefaultProject();
    ProjectEnvelope const envelope = project->Envelope(kVersion, kFormat);
    ProjectDocumentWriter const writer(envelope, *project->GetCanvas(), *project->GetExportSettings(),
                                       *project->GetLayerManager());
    for (qint64 capacity : {0, 100, 4000}) {
        FailingDevice device(capacity);
        EXPECT_EQ(writer.Write(device), TSWriteError) << capacity;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(writer.Write(buffer), TSSuccess);
    EXPECT_GT(bytes.size(), 4000);
}

TEST_F(ProjectDocumentWriterTest, OutOfRangeValuesAreSavedButNotReopened)
{
    QString const path = Path("p.tsr4");
    std::shared_ptr<Project> const project = DefaultProject();
    project->SetCurrentToolset(ToolsetSections(12));
    ASSERT_EQ(project->SaveToXml(path, kVersion, kFormat), TSSuccess);
    TSerr status = TSSuccess;
    Project const reopened(path, status);
    EXPECT_EQ(status, TSContentError);
}

} // namespace
} // namespace tsr::app
