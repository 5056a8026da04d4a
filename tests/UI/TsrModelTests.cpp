/*
 * Checks that a model holds on to the project that was current in its document when the model was
 * built, even after the document moves on, and releases it only when the model itself is
 * destroyed.
 */
#include "Modules/UI/Model/TsrModel.h"

#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

#include <gtest/gtest.h>

#include <memory>

namespace tsr::ui {
namespace {

TEST(TsrModelTest, KeepsTheFirstProjectAliveAndServesTheDocument)
{
    auto document = std::make_shared<TsrDocument>();
    auto first = std::make_shared<app::Project>();
    std::weak_ptr<app::Project> const watch = first;
    document->SetCurrentProject(first);
    first.reset();
    auto model = std::make_shared<TsrModel>(document);
    document->SetCurrentProject(std::make_shared<app::Project>());

    // The document has already dropped the first project, so the model is now its last owner.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(model->Document(), document);
    EXPECT_EQ(model->shared_from_this(), model);
    model.reset();
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace tsr::ui
