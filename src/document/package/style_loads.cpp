/*
 * Runs callback-driven loads strictly one after another, and makes the loads for fonts and
 * patterns. `runSteps` moves its list into shared state, and each step's answer starts the next
 * until the list ends or a failure stops it. The steps look up their catalogue entry only when
 * they run, so the font's id is read then, while a pattern's id is fixed when its step is made.
 */
#include "document/package/style_loads.h"

#include <memory>
#include <utility>

#include "catalog/items/loaders.h"
#include "catalog/lists/list_proxies.h"
#include "context/context.h"

namespace varnelt::document {
namespace {

template <class List>
std::shared_ptr<List> list() {
    return context::Context::instance().facade().retrieveProxy<List>();
}

struct Steps {
    std::vector<LoadStep> steps;
    bool stopAtFailure;
    Callback<Result<void>> done;
};

// The callback holds `run`, so the list outlives the call to `runSteps`. Without `stopAtFailure` a
// failed outcome is dropped: if step 0 of two fails, step 1 still runs and the answer is success.
void runFrom(Scope& scope, const std::shared_ptr<Steps>& run, std::size_t index) {
    if (index == run->steps.size()) return run->done({});
    run->steps[index](scope.pending([&scope, run, index](const Result<void>& outcome) {
        if (!outcome && run->stopAtFailure) return run->done(outcome);
        runFrom(scope, run, index + 1);
    }));
}

}  // namespace

void runSteps(Scope& scope, std::vector<LoadStep> steps, bool stopAtFailure, Callback<Result<void>> done) {
    runFrom(scope, std::make_shared<Steps>(Steps{std::move(steps), stopAtFailure, std::move(done)}), 0);
}

LoadStep loadFont(StyledText& text, Scope& scope) {
    return [&text, &scope](const Callback<Result<void>>& done) {
        const auto fonts = list<catalog::FontListProxy>();
        const auto font = fonts ? fonts->getById(text.fontID) : nullptr;
        if (!font) {
            return done(Error{ErrorCode::NotFound, "There is no font " + std::to_string(text.fontID)});
        }
        text.font = font->fontName();
        catalog::FontLoader(font).load(scope.pending([&text, font, done](Result<void> loaded) {
            // Set whatever the load's outcome, and before `done`, so the next step already finds
            // the font in place.
            text.setFont(font);
            done(std::move(loaded));
        }));
    };
}

LoadStep loadPattern(Fill& fill, int id, Scope& scope) {
    return [&fill, id, &scope](const Callback<Result<void>>& done) {
        // Set ahead of the lookup, so the id is kept even when the list does not know it.
        fill.patternId = id;
        const auto patterns = list<catalog::PatternListProxy>();
        const auto pattern = patterns ? patterns->getById(id) : nullptr;
        if (!pattern) return done(Error{ErrorCode::NotFound, "There is no pattern " + std::to_string(id)});
        catalog::PatternLoader(pattern).load(scope.pending([&fill, id, done](Result<catalog::LoadedPattern> loaded) {
            if (!loaded) return done(loaded.error());
            fill.setPattern(id, loaded->asset, loaded->preview);
            done({});
        }));
    };
}

}  // namespace varnelt::document
