// libwendle.so is the whole of wendle_game; its entry points live in korri/.
