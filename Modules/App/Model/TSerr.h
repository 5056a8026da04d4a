#pragma once

namespace tsr::app {

// Status code of the document model and the render pipeline; 0 is success. Statuses, not
// exceptions, cross the library's boundary. The image engine has its own codes, which the
// render pipeline maps onto these.
enum TSerr : int {
    TSSuccess = 0,
    TSFileOpenError = 1,             // a file or resource cannot be opened for reading
    TSXmlNotWellFormed = 3,          // a file or resource is not well-formed XML
    TSContentError = 4,              // missing, empty, unreadable or out-of-range content
    TSUnsupportedFileFormat = 5,     // file-format text not loadable, or old-version conversion failed
    TSLoadOutOfMemory = 6,           // out of memory while loading a project
    TSDefaultProjectFailed = 7,      // the built-in default project failed to load
    TSForegroundSettingsMissing = 11,
    TSInvalidLayerId = 13,
    TSInvalidLayerType = 14,
    TSLayerExists = 15,
    TSLayerNotFound = 16,
    TSWriteError = 17,               // write failure; also a stored mask or text index out of its list
    TSFilterItemNotFound = 18,
    TSKeyItemNotFound = 19,
    TSEffectItemNotFound = 20,
    TSTransformItemNotFound = 21,
    TSForegroundLayerExists = 22,
    TSForegroundPathNotFound = 23,
    TSNoInputImage = 31,             // a render step got no image, or one of 0 x 0
    TSEngineFailed = 35,             // an image engine failed, other than for lack of memory
    TSExportRenderFailed = 38,
    TSLayerTypeNotDrawn = 40,
    TSCanvasRenderRefused = 43,      // an export is running, or a composite step failed
    TSImageStoreFailed = 44,
    TSMaskHandleBeforeNotFound = 48,
    TSMaskHandleNotFound = 49,
    TSMaskExists = 50,
    TSMaskNotFound = 51,
    TSTextItemExists = 52,
    TSTextItemNotFound = 53,
    TSNot8BitImage = 54,
    TSOutOfMemory = 55,              // out of memory while rendering
    TSIndexOutOfList = 58,           // an index or id not in the mask list or text list
};

} // namespace tsr::app
