#include "editor/view_models/view_model_map.h"

#include "context/context.h"
#include "document/template_proxy.h"
#include "mvc/actors.h"

namespace varnelt::editor {
namespace {

/// Builds the model that a view asked for, inside the view's call. A key that nobody builds gets no answer, and the
/// view keeps what it had.
class RequestViewModelCommand : public mvc::Command {
public:
    void execute(const context::ViewModelRequest& request) {
        const auto* factory = ViewModelMap::instance().getCommand(request.key);
        if (!factory) return;
        const auto builder = (*factory)();
        builder->setKey(request.key);
        builder->setContext(context::Context::instance());
        if (auto model = builder->build()) request.setModel(std::move(model));
    }
};

}  // namespace

void ViewModelBuilder::setContext(context::Context& context) {
    context_ = &context;
    templateProxy_ = context.facade().retrieveProxy<document::TemplateProxy>();
}

void ViewModelMap::open() {
    destroy();
    for (const auto& row : ViewModelBuilders::instance().rows()) add(row.key, row.factory);
}

const ViewModelMap::Factory* ViewModelMap::getCommand(context::ViewModelKey key) const {
    const auto entry = std::ranges::find(entries_, key, &ViewModelBuilders::Row::key);
    return entry == entries_.end() ? nullptr : &entry->factory;
}

void registerViewModels(mvc::Facade& facade) {
    facade.registerCommand<RequestViewModelCommand>(context::REQUEST_IVMODEL);
}

}  // namespace varnelt::editor
