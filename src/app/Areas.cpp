// The areas' library: the windows of every area, linked by the program and the tests.
