// Placeholder so the view library exists before its first view.
namespace trevix { int uiLibraryAnchor = 0; }
