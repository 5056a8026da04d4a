#pragma once

// Fixtures of the project tests: the built-in default project, a project that uses every part
// of the model, and small file helpers.

#include "Modules/App/Model/Canvas.h"
#include "Modules/App/Model/ExportSettings.h"
#include "Modules/App/Model/Items/KeyItemType.h"
#include "Modules/App/Model/Items/LightSpillKeyItem.h"
#include "Modules/App/Model/Items/FilterItemType.h"
#include "Modules/App/Model/Items/Filters/BlurFilterItem.h"
#include "Modules/App/Model/Layers/ForegroundImageLayer.h"
#include "Modules/App/Model/Layers/ForegroundImageLayerSettings.h"
#include "Modules/App/Model/Layers/ImageLayer.h"
#include "Modules/App/Model/Layers/ImageLayerList.h"
#include "Modules/App/Model/Layers/ImageLayerSettings.h"
#include "Modules/App/Model/Layers/LayerManager.h"
#include "Modules/App/Model/Lists/FilterList.h"
#include "Modules/App/Model/Lists/KeyList.h"
#include "Modules/App/Model/Masks/Mask.h"
#include "Modules/App/Model/Masks/MaskHandle.h"
#include "Modules/App/Model/Masks/MaskList.h"
#include "Modules/App/Model/Project/Project.h"
#include "Modules/App/Model/Text/TextItem.h"
#include "Modules/App/Model/Text/TextList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace tsr::app::projecttest {

inline QByteArray ReadAll(QString const& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline bool WriteAll(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline std::shared_ptr<Project> DefaultProject()
{
    TSerr status = TSContentError;
    auto project = std::make_shared<Project>(status);
    EXPECT_EQ(status, TSSuccess);
    return project;
}

// What the default project's file looks like when the project writes it.
inline QByteArray DefaultDocument(QDir const& folder)
{
    QString const path = folder.filePath(QStringLiteral("default.tsr4"));
    EXPECT_EQ(DefaultProject()->SaveToXml(path, QStringLiteral("4.0.0000"), QStringLiteral("4.0")), TSSuccess);
    return ReadAll(path);
}

inline std::shared_ptr<BlurFilterItem> BlurItem(FilterList const& filters)
{
    FilterList::ItemPointer item;
    filters.GetFilterByType(FilterItemBlur, item);
    return std::dynamic_pointer_cast<BlurFilterItem>(item);
}

inline std::shared_ptr<LightSpillKeyItem> LightSpillItem(KeyList const& keys)
{
    KeyList::ItemPointer item;
    keys.GetFilterByType(KeyItemLightSpill, item);
    return std::dynamic_pointer_cast<LightSpillKeyItem>(item);
}

// A default project changed in every part: project-level values, canvas, export settings, an
// extra layer, a shared and a unique foreground (the current one) with masks and text, and item
// parameters in the shared and in the unique settings.
inline void Enrich(Project& project)
{
    project.SetCurrentThumbnailFolder(QStringLiteral("thumbs-\u00e9t\u00e9"));
    project.SetCurrentToolset(FiltersToolset);
    project.SetCurrentLayerType(LayerTypeImage);
    project.SetToolsetPosition(ToolsetLeft);
    project.SetToolsetState(ToolsetMinimised);

    Canvas& canvas = *project.GetCanvas();
    canvas.SetDimensionType(CanvasDimensionCustom);
    canvas.SetPrinterPageSize(PrinterPageSize(2));
    canvas.SetDimensions(641, 479);
    canvas.SetActualDimensions(640, 480);
    canvas.SetPosition(5, -7);
    canvas.SetScale(0.37f);
    canvas.SetOrientation(CanvasLandscape);
    canvas.SetDPI(150);
    canvas.SetPrintAsCard(true);
    canvas.SetUseCanvasColor(true);
    canvas.SetCanvasColor(QColor(10, 20, 30));

    ExportSettings& exportSettings = *project.GetExportSettings();
    exportSettings.SetFormat(ExportJPEG);
    exportSettings.SetQuality(85);
    exportSettings.SetPath(L"/out/\u00fcber");
    exportSettings.SetPrefix(L"pre_");
    exportSettings.SetSuffix(L"_suf]]>");
    exportSettings.SetCodecCollapsed(false);
    exportSettings.SetSelectionCollapsed(false);

    std::shared_ptr<LayerManager> const layers = project.GetLayerManager();
    layers->GetBackground()->SetName(QStringLiteral("sky.jpg"));
    layers->GetBackground()->SetPath(QStringLiteral("/pics/sky.jpg"));
    auto const extra = std::make_shared<ImageLayer>(LayerTypeImage, QStringLiteral("extra"), QStringLiteral("/pics/x.png"));
    ASSERT_EQ(layers->AddLayer(extra), TSSuccess);
    QUuid const slot = layers->LayerList()->StaticForegroundId();
    layers->UpdateCompositionOrderList({layers->GetBackground()->Id(), extra->Id(), slot});

    auto const shared = std::make_shared<ForegroundImageLayer>(QStringLiteral("a.jpg"), QStringLiteral("/shots/a.jpg"));
    auto const unique = std::make_shared<ForegroundImageLayer>(QStringLiteral("b.jpg"), QStringLiteral("/shots/b.jpg"));
    ASSERT_EQ(layers->AddForegroundLayer(shared), TSSuccess);
    ASSERT_EQ(layers->AddForegroundLayer(unique), TSSuccess);
    unique->SetUnique(true);
    unique->SetBatched(true);
    layers->SetCurrentForegroundId(unique->Id());

    LightSpillItem(layers->GetForegroundSettings(shared->Id())->Keys())->SetBlur(12.5);
    std::shared_ptr<ForegroundImageLayerSettings> const own = layers->GetForegroundSettings();
    BlurItem(own->Filters())->SetRadius(7);
    auto const mask = std::make_shared<Mask>();
    mask->SetMaskName(QStringLiteral("outline"));
    mask->SetFeather(3);
    for (QPointF const point : {QPointF(1, 2), QPointF(30, 4), QPointF(15, 25)})
        ASSERT_EQ(mask->Add(std::make_shared<MaskHandle>(point)), TSSuccess);
    ASSERT_EQ(own->Masks().Add(mask), TSSuccess);
    auto const text = std::make_shared<TextItem>();
    text->SetTextItemName(QStringLiteral("caption"));
    text->SetTextString(QByteArray("Hello"));
    ASSERT_EQ(own->TextItems().Add(text), TSSuccess);
    BlurItem(layers->GetLayerSettings(layers->GetBackground()->Id())->Filters())->SetRadius(3);
}

} // namespace tsr::app::projecttest
