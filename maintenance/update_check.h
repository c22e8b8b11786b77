#pragma once

namespace maintenance {

// "Check for Update...": asks the maker's web site for the current version and says whether a
// newer one is out; when it is and the user agrees, opens the site's front page in the browser.
// Any failure to get an answer says so in one alert.
void CheckForNewVersion();

} // namespace maintenance
