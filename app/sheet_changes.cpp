#include "app/sheet_changes.h"

#include <vector>

namespace SheetChanges {
namespace {

template <Change C> struct HandlerSlot : Subscription::Slot {
    explicit HandlerSlot(std::function<void(const C&)> h) : handler(std::move(h)) {}
    std::function<void(const C&)> handler;
};

// The subscribers to kind C, oldest first. A cancelled one is only marked; it goes at the next
// subscription, so a handler may cancel any subscription, its own included, while it runs.
template <Change C> std::vector<std::shared_ptr<HandlerSlot<C>>>& subscribers() {
    static std::vector<std::shared_ptr<HandlerSlot<C>>> subscribed;
    return subscribed;
}

} // namespace

template <Change C> Subscription Subscribe(std::function<void(const C&)> handler) {
    auto& subscribed = subscribers<C>();
    std::erase_if(subscribed, [](const auto& slot) { return !slot->live; });
    auto slot = std::make_shared<HandlerSlot<C>>(std::move(handler));
    subscribed.push_back(slot);
    return Subscription(std::move(slot));
}

template <Change C> void Notify(const C& change) {
    // The ones subscribed when the notice starts: a handler may subscribe or cancel meanwhile,
    // and the copy keeps every handler alive while it runs.
    const auto subscribed = subscribers<C>();
    for (const auto& slot : subscribed)
        if (slot->live)
            slot->handler(change);
}

#define ZELVORIN_SHEET_CHANGE(C)                                                                   \
    template Subscription Subscribe<C>(std::function<void(const C&)>);                             \
    template void Notify<C>(const C&);
ZELVORIN_SHEET_CHANGE(EntryAdded)
ZELVORIN_SHEET_CHANGE(EntryUpdated)
ZELVORIN_SHEET_CHANGE(EntryDeleted)
ZELVORIN_SHEET_CHANGE(SheetEmptied)
ZELVORIN_SHEET_CHANGE(SheetReplaced)
ZELVORIN_SHEET_CHANGE(SheetReplacementFailed)
ZELVORIN_SHEET_CHANGE(SheetRenamed)
#undef ZELVORIN_SHEET_CHANGE

} // namespace SheetChanges
