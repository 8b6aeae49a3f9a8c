#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime.h"

namespace varnelt::editor {

/// What later features plug into the editor's frame under a number or a name: menu types, panels, view-model
/// builders. Each feature offers its rows from its own `register…(facade)`, and the rows last for the run.
///
///     offerMenuType<EditTextType>(MainMenuView::TYPE_EDIT_TEXT, {.title = "EDIT TEXT", ...});
template <class Key, class Signature>
class Registry {
public:
    using Factory = std::function<Signature>;
    struct Row {
        Key key;
        Factory factory;
    };

    static Registry& instance() { return runtime().instanceOf<Registry>(); }

    /// A second offer under the same key takes the place of the first.
    void offer(Key key, Factory factory) {
        if (const auto row = std::ranges::find(rows_, key, &Row::key); row != rows_.end()) {
            row->factory = std::move(factory);
            return;
        }
        rows_.push_back({std::move(key), std::move(factory)});
    }
    /// Null when nobody offered one.
    const Factory* find(const Key& key) const {
        const auto row = std::ranges::find(rows_, key, &Row::key);
        return row == rows_.end() ? nullptr : &row->factory;
    }
    /// In the order of their first offer.
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

}  // namespace varnelt::editor
