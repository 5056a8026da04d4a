/*
 * Builds the program's change-notification model over a document. The base class holds the
 * document's current project, and the private part holds the document itself, which observers
 * reach through Document(). NotifyObserverDestroyed lets observer code report a destruction to the
 * model through a free function.
 */
#include "Modules/UI/Model/TsrModel.h"

#include "Modules/UI/Application/TsrDocument.h"

#include "Modules/App/Model/Project/Project.h"

namespace tsr::ui {

class TsrModel::TsrModelImpl {
public:
    explicit TsrModelImpl(std::shared_ptr<TsrDocument> document)
        : document(std::move(document))
    {
    }
    std::shared_ptr<TsrDocument> document;
};

// The project is read from the document once, here, so a later change of the document's current
// project does not change what the base holds.
TsrModel::TsrModel(std::shared_ptr<TsrDocument> const& document)
    : TsrNotificationModel(document->CurrentProject())
    , d(std::make_unique<TsrModelImpl>(document))
{
}

TsrModel::~TsrModel() = default;

std::shared_ptr<TsrDocument> TsrModel::Document() const
{
    return d->document;
}

void NotifyObserverDestroyed(std::shared_ptr<TsrModel> const& model, TsrModelObserver* observer)
{
    model->ObserverDestroyed(observer);
}

void TsrModel::DataInserted(DataType, QUuid const&)
{
}

void TsrModel::DataRemoved(DataType, QUuid const&)
{
}

} // namespace tsr::ui
