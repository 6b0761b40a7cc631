// velmo: runs a game module in one window.
int main() { return 0; }
