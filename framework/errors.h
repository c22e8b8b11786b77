#pragma once

// The errors the framework raises. Neither is caught by program code: an error that escapes an
// event handler takes the uncaught-error path (application.h).
//
//   NilObjectError   the program asked for an object that is not there: a control name its window
//                    does not have (or a control of another kind), a control before its window
//                    made it, a toolbar item name the toolbar does not have.
//   OutOfBoundsError a list row or column outside the list (listbox.h).

#include <QString>
#include <stdexcept>

namespace fw {

class NilObjectError : public std::runtime_error {
public:
    explicit NilObjectError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

class OutOfBoundsError : public std::out_of_range {
public:
    explicit OutOfBoundsError(const QString& what) : std::out_of_range(what.toStdString()) {}
};

} // namespace fw
