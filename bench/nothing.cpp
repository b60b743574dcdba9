// Does nothing: the floor against which the programs' start-up is measured.
// Linked with the programs' shared libraries, so the time to load them counts
// here as it does there.
int main() { return 0; }
