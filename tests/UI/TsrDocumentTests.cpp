/*
 * Checks that a document keeps a non-null identifier, distinct from another document's, across
 * project replacements, and that it owns its current project and releases the old one when a new
 * project is set.
 */
#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

#include <gtest/gtest.h>

#include <memory>

namespace tsr::ui {
namespace {

TEST(TsrDocumentTest, KeepsItsIdWhileProjectsAreReplaced)
{
    TsrDocument document;
    TsrDocument other;
    QUuid const id = document.Id();
    EXPECT_FALSE(id.isNull());
    EXPECT_NE(id, other.Id());
    EXPECT_EQ(document.CurrentProject(), nullptr);

    auto project = std::make_shared<app::Project>();
    std::weak_ptr<app::Project> const watch = project;
    document.SetCurrentProject(project);
    project.reset();
    EXPECT_EQ(document.CurrentProject(), watch.lock());
    document.SetCurrentProject(std::make_shared<app::Project>());
    // The document was the first project's only owner after the reset, so replacing the project
    // frees it.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(document.Id(), id);
}

} // namespace
} // namespace tsr::ui
