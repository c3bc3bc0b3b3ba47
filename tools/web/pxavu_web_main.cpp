// The browser version's entry: the web host's page, with pitool's catalogue
// for a folder the user loads that has no list file.
#include <string>
#include <vector>

#include "host/web/web_run.h"
#include "pitool/pitool_catalogue.h"
#include "pitool/pitool_session.h"

namespace {

int CatalogueFolder(const std::string& folder) { return RunCatalogue({folder}); }

}  // namespace

int main() { RunWebPage(CatalogueFolder); }
