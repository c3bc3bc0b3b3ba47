/*
 * Defines the logging category once, for every includer of its header.
 */
#include "host/qt/qt_log.h"

Q_LOGGING_CATEGORY(PiLog, "pxavu.pi")
