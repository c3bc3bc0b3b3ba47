// Recognising a container by its content.
#include "host/container/open_container.h"

#include "host/container/archive_container.h"

std::unique_ptr<Container> OpenContainer(std::unique_ptr<ByteStream> stream, const ContainerLimits& limits,
                                         std::string& error) {
  return OpenArchive(std::move(stream), limits, error);
}
