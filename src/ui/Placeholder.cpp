// Keeps qs_ui a valid library while its windows land one by one.
namespace qs::ui {
int uiLibraryVersion() {
    return 2;
}
} // namespace qs::ui
