#pragma once

// The one way a change to a sheet reaches whatever shows the sheets. Whoever changes a sheet's
// table or its names (an entry dialog's Save Data or Update, the customisation's Save, a deletion,
// a CSV import) says what changed with Notify, and every subscriber is told at once, inside that
// call, in the order they subscribed. The code that changes a sheet never names the window that
// shows it: when nothing is subscribed (no main window is open), nobody is told and nothing is
// built; a main window opened later reads the store anew.
//
//     // the main window, while it is open:
//     m_changes.push_back(SheetChanges::Subscribe<SheetChanges::EntryAdded>(
//         [this](const SheetChanges::EntryAdded& added) { ShowAddedRow(added); }));
//     // an add dialog, once the store holds the new entry:
//     SheetChanges::Notify(SheetChanges::EntryAdded{sheet, key, values});
//
// Each kind of change is its own type; only those below can be subscribed to or notified.

#include <QStringList>
#include <QtGlobal>

#include <concepts>
#include <functional>
#include <memory>

namespace fw {
class ListRows;
}

namespace SheetChanges {

// A new entry is in the sheet's table under `key`, holding `values` (data columns in order).
struct EntryAdded {
    int sheet = 0;
    qint64 key = 0;
    QStringList values;
};

// The entry under `key` now holds `values`; `oneRowChanged` is false when the write changed no
// row or more than one, so what the sheet's list shows can no longer be trusted row by row.
struct EntryUpdated {
    int sheet = 0;
    qint64 key = 0;
    QStringList values;
    bool oneRowChanged = false;
};

// The entry under `key` is no longer in the sheet's table.
struct EntryDeleted {
    int sheet = 0;
    qint64 key = 0;
};

// The sheet's table holds no entries any more.
struct SheetEmptied {
    int sheet = 0;
};

// The sheet's table is about to hold exactly `rows` (key in cell 0, the values after it): the
// write only waits for its commit. A subscriber that shows the sheet takes the rows by swapping
// them with its own, so that `rows` then holds what it showed before; one that fails while it
// takes them leaves both as they were.
struct SheetReplaced {
    int sheet = 0;
    fw::ListRows& rows;
};

// The replacement just notified did not happen after all: the table holds what it held, and
// `rows` what a subscriber gave up for the new rows, to take back by swapping again.
struct SheetReplacementFailed {
    int sheet = 0;
    fw::ListRows& rows;
};

// The sheet's tab caption or its list's headings changed (SheetCatalogue::TabCaption and
// ListHeadings give the new ones).
struct SheetRenamed {
    int sheet = 0;
};

template <class C, class... Kinds> constexpr bool IsOneOf = (std::same_as<C, Kinds> || ...);
template <class C>
concept Change = IsOneOf<C, EntryAdded, EntryUpdated, EntryDeleted, SheetEmptied, SheetReplaced,
                         SheetReplacementFailed, SheetRenamed>;

// Keeps one handler subscribed for as long as it lives (or until Cancel). Moving it moves the
// subscription; a cancelled handler is never called again, even by a notice already under way.
class [[nodiscard]] Subscription {
public:
    struct Slot {
        bool live = true;
        virtual ~Slot() = default;
    };

    Subscription() = default;
    explicit Subscription(std::shared_ptr<Slot> slot) : m_slot(std::move(slot)) {}
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Cancel();
            m_slot = std::move(other.m_slot);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

    void Cancel() {
        if (m_slot)
            m_slot->live = false;
        m_slot.reset();
    }

private:
    std::shared_ptr<Slot> m_slot;
};

// Calls `handler` with every change of kind C notified from now on, until the subscription ends.
template <Change C> Subscription Subscribe(std::function<void(const C&)> handler);

// Tells every subscriber to kind C of `change`, before it returns.
template <Change C> void Notify(const C& change);

} // namespace SheetChanges
