namespace tarmac {
const char* kVersion = "0.1";
}
