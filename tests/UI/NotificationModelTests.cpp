/*
 * Tests the delivery rules of the notification model using observers that write every change they
 * hear into one shared log. LoggingModel replaces the model's own DataChanged hook, so each
 * expected log starts with the model's entry, followed by the observers in registration order,
 * filtered by the types they subscribed to. Entries take the form name:type,field, with the enum
 * values as integers, so each test compares whole delivery sequences as string vectors. Cases
 * cover re-registration, moving to another model, changes to the observer list during delivery,
 * nested notifications, blocking, clearing and destroyed observers.
 */
#include "Modules/UI/Model/TsrModel.h"

#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tsr::ui {
namespace {

using Log = std::vector<std::string>;

// The enums are formatted with std::to_string, so the numbers in the expected logs are their
// integer values. For example, DataCanvas with FieldFocusCanvas gives "canvas:2,15".
std::string Entry(std::string const& name, DataType type, FieldType field)
{
    return name + ":" + std::to_string(type) + "," + std::to_string(field);
}

// Writes every change it hears into the shared log, then runs its reaction, if any.
class RecordingObserver : public TsrModelObserver {
public:
    RecordingObserver(std::string name, Log& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    void ModelDataChanged(DataType type, QUuid const& id, FieldType field) override
    {
        // The entry is logged before the reaction runs, so an observer's own line comes ahead of
        // anything its reaction sets off.
        m_log.push_back(Entry(m_name, type, field));
        // Keeps the id of the most recent change so tests can check that the id passed to
        // NotifyDataChanged reaches the observer.
        lastId = id;
        if (reaction)
            reaction(type, field);
    }
    std::function<void(DataType, FieldType)> reaction;
    QUuid lastId;

private:
    std::string m_name;
    // Refers to the fixture's log, so the log must outlive every observer that writes to it.
    Log& m_log;
};

class LoggingModel : public TsrModel {
public:
    LoggingModel(std::shared_ptr<TsrDocument> const& document, Log& log)
        : TsrModel(document)
        , m_log(log)
    {
    }
    using TsrModel::DataChanged;
    // Replaces the base hook entirely and only logs. The id is ignored.
    void DataChanged(DataType type, QUuid const&, FieldType field) override
    {
        m_log.push_back(Entry("model", type, field));
    }

private:
    Log& m_log;
};

class NotificationModelTest : public ::testing::Test {
protected:
    std::shared_ptr<TsrDocument> document = std::make_shared<TsrDocument>();
    Log log;
    // Declaration order matters: document and log are initialised before the model that uses them,
    // and id after the document it is read from.
    std::shared_ptr<LoggingModel> model = std::make_shared<LoggingModel>(document, log);
    QUuid const id = document->Id();
};

TEST_F(NotificationModelTest, DeliversInRegistrationOrderToTheSubscribersOfTheType)
{
    RecordingObserver window("window", log), toolset("toolset", log), all("all", log), canvas("canvas", log);
    window.SetModel(model, {DataProject, DataInterface, DataCanvas});
    toolset.SetModel(model, {DataProject, DataInterface});
    // An empty type set subscribes to every type, so "all" hears all three cases.
    all.SetModel(model, {});
    canvas.SetModel(model, {DataCanvas});

    struct Case {
        DataType type;
        FieldType field;
        Log expected;
    };
    Case const cases[] = {
        {DataProject, FieldProjectLoaded,
         {"model:0,1", "window:0,1", "toolset:0,1", "all:0,1"}},
        {DataInterface, FieldToolsetSection,
         {"model:1,9", "window:1,9", "toolset:1,9", "all:1,9"}},
        {DataCanvas, FieldFocusCanvas,
         {"model:2,15", "window:2,15", "all:2,15", "canvas:2,15"}},
    };
    // The log is cleared before each case, so each expectation covers exactly one notification.
    for (Case const& c : cases) {
        log.clear();
        model->NotifyDataChanged(c.type, id, c.field);
        EXPECT_EQ(log, c.expected) << c.type;
    }
    EXPECT_EQ(canvas.lastId, id);
}

TEST_F(NotificationModelTest, WithoutObserversOnlyTheModelHookRuns)
{
    model->NotifyDataChanged(DataProject, id, FieldProjectAboutToLoad);
    EXPECT_EQ(log, Log{"model:0,0"});
}

// Registering again with the same model keeps the observer's original position and its original
// subscription, DataCanvas.
TEST_F(NotificationModelTest, RegisteringAgainWithTheSameModelKeepsPlaceAndTypes)
{
    RecordingObserver first("first", log), second("second", log);
    first.SetModel(model, {DataCanvas});
    second.SetModel(model, {});
    first.SetModel(model, {DataProject});

    EXPECT_EQ(model->Observers(), (QList<TsrModelObserver*>{&first, &second}));
    EXPECT_EQ(model->Subscription(&first), QSet<DataType>{DataCanvas});
    model->NotifyDataChanged(DataProject, id, FieldNewImage);
    // The project change therefore skips "first", even though the second SetModel call asked for
    // DataProject.
    EXPECT_EQ(log, (Log{"model:0,2", "second:0,2"}));
}

TEST_F(NotificationModelTest, MovingToAnotherModelLeavesTheFirst)
{
    Log otherLog;
    auto other = std::make_shared<LoggingModel>(document, otherLog);
    RecordingObserver observer("observer", log), stays("stays", log);
    observer.SetModel(model, {});
    stays.SetModel(model, {});
    // Moving to another model removes the observer from the first model's list and clears its
    // subscription there.
    observer.SetModel(other, {DataCanvas});

    EXPECT_EQ(model->Observers(), QList<TsrModelObserver*>{&stays});
    EXPECT_FALSE(model->Subscription(&observer).contains(DataCanvas));
    EXPECT_EQ(observer.Model(), std::shared_ptr<TsrModel>(other));
    model->NotifyDataChanged(DataCanvas, id, FieldCanvasZoom);
    other->NotifyDataChanged(DataCanvas, id, FieldCanvasZoom);
    // The other model logs into otherLog, so this log holds the first model's delivery to "stays"
    // and the other model's delivery to the moved observer.
    EXPECT_EQ(log, (Log{"model:2,16", "stays:2,16", "observer:2,16"}));

    // An empty model only leaves.
    observer.SetModel(nullptr, {});
    // Passing a null model only unregisters the observer from its current model.
    EXPECT_TRUE(other->Observers().isEmpty());
    EXPECT_EQ(observer.Model(), nullptr);
}

TEST_F(NotificationModelTest, ChangesDuringDeliveryFollowTheCopiedList)
{
    // A plain TsrModel writes nothing, so moving "mover" to it adds no model entries to the log.
    auto other = std::make_shared<TsrModel>(document);
    RecordingObserver first("first", log), mover("mover", log), late("late", log);
    first.SetModel(model, {});
    mover.SetModel(model, {DataProject});
    first.reaction = [&](DataType, FieldType field) {
        if (field == FieldProjectAboutToLoad) {
            late.SetModel(model, {});  // joins: hears only the next change
            mover.SetModel(other, {}); // leaves: still hears this one
        }
    };

    // Checks that mover's filter works before it moves: it does not hear DataInterface.
    model->NotifyDataChanged(DataInterface, id, FieldToolsetState); // mover not subscribed
    model->NotifyDataChanged(DataProject, id, FieldProjectAboutToLoad);
    model->NotifyDataChanged(DataProject, id, FieldProjectLoaded);
    // Delivery walks a copy of the list taken before it starts. An observer that joins during
    // delivery waits for the next change, and one that leaves is still called for the current one.
    EXPECT_EQ(log, (Log{"model:1,10", "first:1,10",                   //
                        "model:0,0", "first:0,0", "mover:0,0",        // left meanwhile: heard with every type
                        "model:0,1", "first:0,1", "late:0,1"}));
}

TEST_F(NotificationModelTest, NestedAnnouncementsFinishBeforeTheOuterWalkGoesOn)
{
    RecordingObserver window("window", log), toolset("toolset", log), scene("scene", log);
    window.SetModel(model, {});
    toolset.SetModel(model, {DataProject, DataInterface});
    scene.SetModel(model, {});
    toolset.reaction = [&](DataType, FieldType field) {
        if (field == FieldProjectLoaded)
            model->NotifyDataChanged(DataCanvas, id, FieldFocusCanvas);
    };
    // The inner notification is delivered in full to the model, window and scene before the outer
    // walk moves on to the scene; the toolset is not subscribed to DataCanvas, so it does not hear
    // the inner one.
    model->NotifyDataChanged(DataProject, id, FieldProjectLoaded);
    EXPECT_EQ(log, (Log{"model:0,1", "window:0,1", "toolset:0,1", //
                        "model:2,15", "window:2,15", "scene:2,15", //
                        "scene:0,1"}));
}

TEST_F(NotificationModelTest, BlockedObserversAndClearedListsHearNothing)
{
    RecordingObserver blocked("blocked", log), open("open", log);
    blocked.SetModel(model, {});
    open.SetModel(model, {});
    // A blocked observer stays registered but is skipped.
    blocked.SetBlocked(true);
    model->NotifyDataChanged(DataProject, id, FieldHotFolder);
    EXPECT_EQ(log, (Log{"model:0,6", "open:0,6"}));

    log.clear();
    // Clearing the list leaves only the model's own hook running.
    model->ClearObservers();
    model->NotifyDataChanged(DataProject, id, FieldHotFolder);
    EXPECT_EQ(log, Log{"model:0,6"});
}

TEST_F(NotificationModelTest, DestroyedObserversAreNeverCalled)
{
    auto doomed = std::make_unique<RecordingObserver>("doomed", log);
    auto victim = std::make_unique<RecordingObserver>("victim", log);
    RecordingObserver killer("killer", log);
    doomed->SetModel(model, {});
    killer.SetModel(model, {});
    victim->SetModel(model, {});
    // Destroying an observer before a notification removes it from the list.
    doomed.reset();
    // The victim is destroyed during delivery, while it is still in the copied list. The log shows
    // it is never called, so destruction is honoured even in the middle of a walk.
    killer.reaction = [&](DataType, FieldType) { victim.reset(); };

    model->NotifyDataChanged(DataProject, id, FieldProjectLoaded);
    EXPECT_EQ(log, (Log{"model:0,1", "killer:0,1"}));
    // Both destroyed observers are also gone from the list afterwards.
    EXPECT_EQ(model->Observers(), QList<TsrModelObserver*>{&killer});
}

} // namespace
} // namespace tsr::ui
