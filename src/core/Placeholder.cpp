// Keeps qs_core a valid library while its subsystems land one by one.
namespace qs {
int coreLibraryVersion() {
    return 2;
}
} // namespace qs
