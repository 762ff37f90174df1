// speed_ref 16640
// speed_actual 16644
// odd_counter 16641
// position_error 16648
