// speed 4660
speed 4660
//pos -12
// big 99999999999
// name abc
//
