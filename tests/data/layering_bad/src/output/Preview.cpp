#include "output/Preview.h"
#include "palettes/Grid.h"
#include "server/Proof.h"
#include "canvas/Ruler.h"
