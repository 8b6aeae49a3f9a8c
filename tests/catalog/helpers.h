#pragma once

#include <gmock/gmock.h>

#include "platform/image/codecs.h"
#include "support/catalog/test_catalog.h"

namespace varnelt::catalog {

/// One member of every row or model of a list.
template <class List, class Member>
auto each(const List& list, Member member) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<Member, decltype(*list.begin())>>> values;
    for (const auto& element : list) values.push_back(std::invoke(member, element));
    return values;
}

/// A picture that is known again by its width.
inline Bytes png(int width) {
    return *encodePng(*BitmapData::opaque(width, 1));
}

inline void write(const Result<Path>& path, ByteView bytes) {
    ASSERT_TRUE(files().writeAtomically(*path, bytes));
}

/// Writes down the names of the events that it hears.
class EventLog : public Object {
public:
    EventLog(Object& source, std::initializer_list<Event<>> events) {
        for (const Event<>& event : events) listen(source, event, [this, event] { names_.emplace_back(event.name); });
    }

    /// What was heard since the last call.
    std::vector<std::string> take() { return std::exchange(names_, {}); }

private:
    std::vector<std::string> names_;
};

}  // namespace varnelt::catalog
