#pragma once

// Every helper of the QtCore part of the general helper library.
#include "FileFunctions.h"
#include "FolderFunctions.h"
#include "FormatFunctions.h"
#include "ImageFunctions.h"
#include "IniFunctions.h"
#include "PathFunctions.h"
#include "RegistryFunctions.h"
#include "SystemFunctions.h"
#include "TextFileFunctions.h"
#include "TextFunctions.h"
#include "UrlFunctions.h"
#include "VersionFunctions.h"
