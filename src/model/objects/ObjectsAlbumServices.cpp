/*
 * Keeps the installed album in one atomic pointer, which install replaces and currentAlbum reads.
 */
#include "model/objects/ObjectsAlbumServices.h"

#include <atomic>

namespace {
std::atomic<ObjectsAlbumServices*> g_album{nullptr};
}

ObjectsAlbumServices* ObjectsAlbumServices::currentAlbum() { return g_album.load(); }

void ObjectsAlbumServices::install(ObjectsAlbumServices* album) { g_album.store(album); }
