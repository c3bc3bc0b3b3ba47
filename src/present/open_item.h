// Opening a menu item: its handlers, its picture, its document.
#pragma once

#include <string_view>

void OpenItem(std::string_view name);
