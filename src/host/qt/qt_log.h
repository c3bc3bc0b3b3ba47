// The plugin's logging category, "pxavu.pi": a refused picture is one
// warning there, which viewers show on their console.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(PiLog)
