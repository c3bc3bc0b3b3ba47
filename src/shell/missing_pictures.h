// The pictures a collection's list names that cannot be found, counted once
// at start-up and told on the host's standard error.
#pragma once

// Writes one line when any opening picture, title picture or menu item's
// picture is missing (an item with a document but no picture is not).
void WarnMissingPictures();
