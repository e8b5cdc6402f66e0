/* Marks a program as one of the package's own, which finds the window module beside itself
 * wherever the package lies (app/window_choice.cpp); a client takes it from its run path. */
const int biosrt_package_program = 1;
