<?xml version="1.0" encoding="UTF-8"?>
<!-- "skull": a stone board with a skull, four lasers with their "ray"
     (blue and red shoot right, green and yellow up), a reflector of each
     colour ("reflector_<colour>_2"), sixteen sockets "point_<n>" in four
     rows and four columns, and four tubes "tube_<n>" on a shelf at the lower
     left. Every piece has its pivot at its middle: a beam ends across from
     the pivot of what it meets, and a tube dropped into a socket takes the
     socket's place. The tubes' windows are "skull_config" (generated with
     the art and the solution input). Positions are in the 1024 x 768 screen,
     y upwards. -->
<resources>
	<resource name="skull" type="scene_resource">
		<geometry name="background" model="skull_board" local="1 0 0 0 1 0 0 0 1 114 138 20"/>
		<geometry name="skill" model="skull_skull" local="1 0 0 0 1 0 0 0 1 760 530 15"/>
		<geometry name="laser_blue" model="skull_laser_blue" ray="right" local="1 0 0 0 1 0 0 0 1 150 580 10"/>
		<geometry name="laser_red" model="skull_laser_red" ray="right" local="1 0 0 0 1 0 0 0 1 150 500 10"/>
		<geometry name="laser_green" model="skull_laser_green" ray="up" local="1 0 0 0 1 0 0 0 1 500 170 10"/>
		<geometry name="laser_yello" model="skull_laser_yellow" ray="up" local="1 0 0 0 1 0 0 0 1 600 170 10"/>
		<geometry name="reflector_blue_2" model="skull_reflector_blue" local="1 0 0 0 1 0 0 0 1 280 665 10"/>
		<geometry name="reflector_red_2" model="skull_reflector_red" local="1 0 0 0 1 0 0 0 1 380 665 10"/>
		<geometry name="reflector_green_2" model="skull_reflector_green" local="1 0 0 0 1 0 0 0 1 870 330 10"/>
		<geometry name="reflector_yello_2" model="skull_reflector_yellow" local="1 0 0 0 1 0 0 0 1 870 250 10"/>
		<geometry name="point_1" model="skull_socket" local="1 0 0 0 1 0 0 0 1 280 580 15"/>
		<geometry name="point_2" model="skull_socket" local="1 0 0 0 1 0 0 0 1 380 580 15"/>
		<geometry name="point_3" model="skull_socket" local="1 0 0 0 1 0 0 0 1 500 580 15"/>
		<geometry name="point_4" model="skull_socket" local="1 0 0 0 1 0 0 0 1 600 580 15"/>
		<geometry name="point_5" model="skull_socket" local="1 0 0 0 1 0 0 0 1 280 500 15"/>
		<geometry name="point_6" model="skull_socket" local="1 0 0 0 1 0 0 0 1 380 500 15"/>
		<geometry name="point_7" model="skull_socket" local="1 0 0 0 1 0 0 0 1 500 500 15"/>
		<geometry name="point_8" model="skull_socket" local="1 0 0 0 1 0 0 0 1 600 500 15"/>
		<geometry name="point_9" model="skull_socket" local="1 0 0 0 1 0 0 0 1 280 330 15"/>
		<geometry name="point_10" model="skull_socket" local="1 0 0 0 1 0 0 0 1 380 330 15"/>
		<geometry name="point_11" model="skull_socket" local="1 0 0 0 1 0 0 0 1 500 330 15"/>
		<geometry name="point_12" model="skull_socket" local="1 0 0 0 1 0 0 0 1 600 330 15"/>
		<geometry name="point_13" model="skull_socket" local="1 0 0 0 1 0 0 0 1 280 250 15"/>
		<geometry name="point_14" model="skull_socket" local="1 0 0 0 1 0 0 0 1 380 250 15"/>
		<geometry name="point_15" model="skull_socket" local="1 0 0 0 1 0 0 0 1 500 250 15"/>
		<geometry name="point_16" model="skull_socket" local="1 0 0 0 1 0 0 0 1 600 250 15"/>
		<geometry name="tube_1" model="skull_tube_1" local="1 0 0 0 1 0 0 0 1 170 380 5"/>
		<geometry name="tube_2" model="skull_tube_2" local="1 0 0 0 1 0 0 0 1 230 380 5"/>
		<geometry name="tube_3" model="skull_tube_3" local="1 0 0 0 1 0 0 0 1 170 300 5"/>
		<geometry name="tube_4" model="skull_tube_4" local="1 0 0 0 1 0 0 0 1 230 300 5"/>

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
