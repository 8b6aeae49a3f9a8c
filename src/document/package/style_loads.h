#pragma once

#include <functional>
#include <vector>

#include "document/style/styled_text.h"
#include "platform/core/result.h"

/// The loads that a text's look needs once its values are read: its font and its patterns, one after another.
namespace varnelt::document {

/// One load, which answers once. The step, and what it changes, belong to the scope that `runSteps` is given.
using LoadStep = std::function<void(Callback<Result<void>>)>;

/// Runs the steps in order. With `stopAtFailure` the first failure is the answer; else every step runs and the answer
/// is success. Without steps it answers inside the call.
void runSteps(Scope& scope, std::vector<LoadStep> steps, bool stopAtFailure, Callback<Result<void>> done);

/// Makes the font of `text.fontID` usable and the text's own, name and metrics included. An id that the font list
/// does not know fails.
LoadStep loadFont(StyledText& text, Scope& scope);
/// Makes `fill` a pattern fill of the pattern `id` once it has loaded. Until then, and after a failure, the fill keeps
/// its kind and colours, with the new id.
LoadStep loadPattern(Fill& fill, int id, Scope& scope);

}  // namespace varnelt::document
