#pragma once

// What the tests of the toolset bar, the toolbox dock and the canvas share: a model over the test
// program's document and an observer that records every announcement.

#include "UI/ApplicationTestSupport.h"

#include "Modules/UI/Application/TsrDocument.h"
#include "Modules/UI/Model/TsrModel.h"

#include <QPair>

#include <memory>
#include <vector>

namespace tsr::ui::canvastest {

using Announcement = QPair<DataType, FieldType>;

class RecordingObserver : public TsrModelObserver {
public:
    void ModelDataChanged(DataType type, QUuid const& id, FieldType field) override
    {
        heard.push_back({type, field});
        ids.push_back(id);
    }
    int Count(DataType type, FieldType field) const
    {
        int count = 0;
        for (Announcement const& a : heard)
            count += a.first == type && a.second == field;
        return count;
    }
    std::vector<Announcement> heard;
    std::vector<QUuid> ids;
};

// A fresh blank project with its render pipeline and an empty settings store (the shell's
// fixture), a model over the document and a recorder that hears every data type.
class CanvasFixture : public shelltest::ApplicationTest {
protected:
    void SetUp() override
    {
        shelltest::ApplicationTest::SetUp();
        model = std::make_shared<TsrModel>(app.Document());
        recorder = std::make_unique<RecordingObserver>();
    }
    void TearDown() override
    {
        recorder.reset();
        model->ClearObservers();
        shelltest::ApplicationTest::TearDown();
    }
    // Registered last, so it hears a change after the widgets under test.
    void Listen() { recorder->SetModel(model, {}); }
    static std::shared_ptr<app::Project> CurrentProject() { return shelltest::CurrentProject(); }
    void Announce(DataType type, FieldType field) { model->NotifyDataChanged(type, app.Document()->Id(), field); }

    std::shared_ptr<TsrModel> model;
    std::unique_ptr<RecordingObserver> recorder;
};

} // namespace tsr::ui::canvastest
