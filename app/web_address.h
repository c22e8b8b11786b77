#pragma once

#include <QString>

// The address the browser is given for a web login's address: "http://" in front unless its
// first four characters are "http", in any letter case (so "https://..." stays as it is). Nothing
// is trimmed or checked: an empty address gives "http://", a leading blank gets "http://" in front
// of it.
QString WebAddressToOpen(const QString& address);

// Opens a web login's address in the default browser by the rule above.
void OpenWebAddress(const QString& address);
