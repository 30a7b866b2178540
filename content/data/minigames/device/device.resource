<?xml version="1.0" encoding="UTF-8"?>
<!-- "device": the wiring board of the clock's regulator, six square tiles
     ("mashine_1".."mashine_6") in two rows of three. Each tile's place and
     turn here is where it belongs (its middle is its model's origin); the
     game scatters them when it opens. The generator draws each tile's
     traces so that the lines run on from tile to tile only when every tile
     sits right, and writes the solution input for the scatter that follows
     the seed on its first line. "plan" is a small card of the finished board
     in the top left corner, above where the game scatters the tiles (their
     unturned boxes stay inside x 242..782, y 194..574; turned, a corner
     reaches y 596), for the player to see where each tile belongs. Positions: world units, y upwards. -->
<resources>
	<resource name="device" type="scene_resource">
		<geometry name="background" model="device_board" local="1 0 0 0 1 0 0 0 1 114 138 30"/>
		<geometry name="plan" model="device_plan" local="1 0 0 0 1 0 0 0 1 120 600 25"/>
		<geometry name="mashine_1" model="device_tile_1" local="1 0 0 0 1 0 0 0 1 392 444 20"/>
		<geometry name="mashine_2" model="device_tile_2" local="1 0 0 0 1 0 0 0 1 512 444 20"/>
		<geometry name="mashine_3" model="device_tile_3" local="1 0 0 0 1 0 0 0 1 632 444 20"/>
		<geometry name="mashine_4" model="device_tile_4" local="1 0 0 0 1 0 0 0 1 392 324 20"/>
		<geometry name="mashine_5" model="device_tile_5" local="1 0 0 0 1 0 0 0 1 512 324 20"/>
		<geometry name="mashine_6" model="device_tile_6" local="1 0 0 0 1 0 0 0 1 632 324 20"/>
		<geometry name="border" model="minigame_border" motion="form_fade" local="1 0 0 0 1 0 0 0 1 96 48 0">
			<add_motion name="appear" first="0" last="1" length="0.25"/>
			<add_motion name="disappear" first="2" last="3" length="0.25"/>
			<button name="close" model="minigame_close" local="1 0 0 0 1 0 0 0 1 766 604 -1"/>
			<button name="skip" model="minigame_skip" local="1 0 0 0 1 0 0 0 1 696 26 -1"/>
			<object name="skip_fill" local="1 0 0 0 1 0 0 0 1 702 20 -1">
				<geometry name="bar" model="minigame_fill" motion="minigame_fill_grow">
					<add_motion name="fill" first="0" last="1" length="4"/>
					<add_motion name="complete" first="1" last="2" length="0"/>
				</geometry>
			</object>
			<text name="description" model="minigame_description_area" font_id="2" alignment="lc"
			      local="1 0 0 0 1 0 0 0 1 36 30 -1"/>
		</geometry>
	</resource>
</resources>
